// SetRims: a rims swatch of the wheels panel.
#include "garage/SetRims.h"

#include "app/X.h"
#include "garage/Garage.h"
#include "platform/scene.h"
#include "platform/ui/sprite.h"

// Handles a press on a rims picture by asking the garage to fit the set and, if it is not owned,
// to offer it for sale. OnCreate relies on child order: the picture first, the lock second.
const engine::ClassInfo& SetRims::StaticClass() {
    static const auto info = engine::DescribeClass<SetRims, engine::Component>("SetRims", [](auto& c) {
        c.Operation("setColor", &SetRims::setColor);
        c.Field("id", &SetRims::id);
    });
    return info;
}

void SetRims::OnCreate() {
    if (engine::SceneObject* picture = Object().Child(0)) sprite = picture->GetComponent<engine::Sprite>();
    if (engine::SceneObject* lock = Object().Child(1)) {
        spriteLock = lock->GetComponent<engine::Sprite>();
        // The lock sits on the picture's lower right corner, in front of it.
        engine::Transform& t = lock->GetTransform();
        // The offset is added to the authored position, so running this twice would move the lock
        // twice.
        t.SetLocalPosition(t.LocalPosition() + engine::Vec3{0.25f, -0.25f, -0.1f});
    }
}

void SetRims::OnFirstFrame() {
    if (!garage)
        if (engine::SceneObject* root = GetScene().Find("Garage(Clone)")) garage = root->GetComponent<Garage>();
}

void SetRims::setColor() {
    if (!garage) return;
    // Ownership is read before the set is fitted, so the choice below rests on the state at the
    // moment of the press.
    const bool owned = garage->RimsOwned(id);
    garage->setRims(id);
    if (!owned) garage->BuyRims(id);
}

void SetRims::Select(bool select) {
    if (sprite) {
        const float s = select ? 1.0f : kUnselectedScale;
        sprite->Object().GetTransform().SetLocalScale({s, s, s});
        // Only the alpha changes; the picture keeps its tint.
        sprite->SetColor(sprite->GetColor().WithAlpha(select ? 1.0f : kUnselectedAlpha));
    }
    // Ownership is read afresh on each call, so the lock follows a purchase only once Select runs
    // again. Without a garage the lock is hidden.
    if (spriteLock) spriteLock->Object().SetActive(garage && !garage->RimsOwned(id));
}
