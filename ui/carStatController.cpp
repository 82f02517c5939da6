// carStatController: records its home position when it is created.
#include "ui/carStatController.h"

const engine::ClassInfo& carStatController::StaticClass() {
    static const auto info = engine::DescribeClass<carStatController, UIItem>("carStatController");
    return info;
}

void carStatController::OnCreate() { Init(); }
