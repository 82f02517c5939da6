// RimsController: finds the garage and records its home.
#include "garage/RimsController.h"

#include "garage/Garage.h"
#include "platform/scene.h"

// Looks up the garage object by name when the panel is created, then runs the inherited Init;
// without that object the garage pointer stays unset.
const engine::ClassInfo& RimsController::StaticClass() {
    static const auto info = engine::DescribeClass<RimsController, UIItem>("RimsController");
    return info;
}

void RimsController::OnCreate() {
    if (engine::SceneObject* root = GetScene().Find("Garage(Clone)")) garage = root->GetComponent<Garage>();
    Init();
}
