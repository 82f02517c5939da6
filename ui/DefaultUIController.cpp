// DefaultUIController: records its home position when it is created.
#include "ui/DefaultUIController.h"

const engine::ClassInfo& DefaultUIController::StaticClass() {
    static const auto info = engine::DescribeClass<DefaultUIController, UIItem>("DefaultUIController");
    return info;
}

void DefaultUIController::OnCreate() { Init(); }
