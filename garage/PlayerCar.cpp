// PlayerCar: parts by name, shaders by quality, wheel sets.
#include "garage/PlayerCar.h"

#include <cctype>
#include <string>
#include <string_view>

#include "app/X.h"
#include "garage/Garage.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

namespace {

// Finds the paintable parts and wheel sets among a car model's direct children by name, then
// recolours them and switches between them on request. OnCreate fills the renderer pointers and
// the wheel set list that SetRims, UpdateRimsColor and SetPartColor work on, so it has to run
// before they have an effect. The graphics quality from the app decides which shaders the parts
// get and how bright the body is painted. SetPartColor also writes the colour into the selected
// car's record and starts a save, unless it is a preview.
constexpr std::string_view kBodyNamePart = "body_";
constexpr std::string_view kMatteNamePart = "matte_";
constexpr std::string_view kGlassNamePart = "glass_";
constexpr std::string_view kLampCoverNamePart = "light";
constexpr std::string_view kWheelSetNamePart = "wheel_set";  // case-sensitive
constexpr std::string_view kWheelSetPrefix = "wheel_set_";

std::string Lower(const std::string& name) {
    std::string lower = name;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool Contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

// With no app instance the model is treated as high quality and keeps its authored shaders.
QualityMode QualityOf(const X* app) { return app ? app->quality : QualityMode::HIGH; }

void SetShader(engine::MeshRenderer& r, engine::ShaderRole role) {
    engine::Material& m = r.GetMaterial();
    m.shader = role;
    // Marks the material after the edit; the other places that write to a material's fields here
    // do the same.
    m.MarkChanged();
}

}  // namespace

const engine::ClassInfo& PlayerCar::StaticClass() {
    static const auto info = engine::DescribeClass<PlayerCar, engine::Component>("PlayerCar", [](auto& c) {
        c.Operation("SetRims", &PlayerCar::SetRims);
        c.Operation("UpdateRimsColor", &PlayerCar::UpdateRimsColor);
        c.Field("defaultSpeed", &PlayerCar::defaultSpeed);
        c.Field("defaultHandling", &PlayerCar::defaultHandling);
        c.Field("defaultNitro", &PlayerCar::defaultNitro);
        c.Field("maxSpeed", &PlayerCar::maxSpeed);
        c.Field("maxHandling", &PlayerCar::maxHandling);
        c.Field("maxNitro", &PlayerCar::maxNitro);
        c.Field("rimSetId", &PlayerCar::rimSetId);
    });
    return info;
}

void PlayerCar::OnCreate() {
    const X* app = X::Instance(GetScene());
    const QualityMode quality = QualityOf(app);
    // Covers LOW and LOW_NO_CUBE alike; the body tells the two apart, the glass does not.
    const bool low = quality != QualityMode::HIGH;

    for (engine::SceneObject* child : Object().Children()) {
        if (!Contains(Lower(child->Name()), kBodyNamePart)) continue;
        carBody = child->GetComponent<engine::MeshRenderer>();
        if (carBody && quality == QualityMode::LOW) SetShader(*carBody, engine::ShaderRole::ReflectiveSpecular);
        if (carBody && quality == QualityMode::LOW_NO_CUBE) SetShader(*carBody, engine::ShaderRole::Specular);
        // The search ends at the first name that matches, even if that child has no renderer;
        // carBody is then null and painting the body skips the model.
        break;
    }
    for (engine::SceneObject* child : Object().Children()) {
        if (!Contains(Lower(child->Name()), kMatteNamePart)) continue;
        carBody2 = child->GetComponent<engine::MeshRenderer>();
        break;
    }
    for (engine::SceneObject* child : Object().Children()) {
        const std::string name = Lower(child->Name());
        if (!Contains(name, kGlassNamePart)) continue;
        auto* r = child->GetComponent<engine::MeshRenderer>();
        if (!r) continue;
        // Lamp covers are kept out of carGlass, so window paint never reaches them, but they still
        // get the cheaper shader below. A child named "Glass_Light_L" matches both name parts once
        // lowercased.
        if (!Contains(name, kLampCoverNamePart)) carGlass = r;  // the last window part wins
        if (low) SetShader(*r, engine::ShaderRole::TransparentDiffuse);
    }

    // Emptied first so that a repeated call would not list the same sets twice.
    wheelSet.clear();
    for (engine::SceneObject* child : Object().Children()) {
        // The name is tested as written, not lowercased, because SetRims later compares it exactly
        // with a lowercase prefix plus the id.
        if (!Contains(child->Name(), kWheelSetNamePart)) continue;
        wheelSet.push_back(&child->GetTransform());
        child->SetActive(false);
    }

    // The rims the profile has fitted to the car on show.
    if (app) {
        // A selection outside 0 to kCarCount - 1 falls back to car 0, which keeps the array access
        // below in range.
        const int car = app->carSelected >= 0 && app->carSelected < kCarCount ? app->carSelected : 0;
        SetRims(app->playerCars[car].rimsSelected);
    }
}

// Hides every set first and then shows the one whose name matches. rimSetId takes the id even when
// no set does.
void PlayerCar::SetRims(int id) {
    rimSetId = id;
    for (engine::Transform* set : wheelSet) set->Owner().SetActive(false);
    const std::string wanted = std::string(kWheelSetPrefix) + std::to_string(id);
    for (engine::Transform* set : wheelSet) {
        // The whole name is compared, so id 1 finds "wheel_set_1" and not "wheel_set_10".
        if (set->Owner().Name() != wanted) continue;
        set->Owner().SetActive(true);
        return;
    }
}

// Hidden sets are painted too, so SetRims can switch sets without painting again. Children without
// a renderer are skipped.
void PlayerCar::UpdateRimsColor() {
    const bool plain = QualityOf(X::Instance(GetScene())) == QualityMode::LOW_NO_CUBE;
    for (engine::Transform* set : wheelSet) {
        for (engine::SceneObject* rim : set->Owner().Children()) {
            auto* r = rim->GetComponent<engine::MeshRenderer>();
            if (!r) continue;
            engine::Material& m = r->GetMaterial();
            if (plain) m.shader = engine::ShaderRole::Specular;
            m.color = rimsColor;
            m.MarkChanged();
        }
    }
}

void PlayerCar::SetPartColor(CarPart part, engine::Color color, bool preview) {
    X* app = X::Instance(GetScene());
    Garage* garage = app ? app->GarageScript() : nullptr;
    if (!preview && garage) garage->ToggleSavingScreen(true);
    // The record is that of the garage's selected car, not the app's. It stays null when there is
    // no garage or the selection is out of range, and then only the model changes colour.
    CarStat* record = nullptr;
    if (app && garage && garage->carSelected >= 0 && garage->carSelected < kCarCount)
        record = &app->playerCars[garage->carSelected];
    const QualityMode quality = QualityOf(app);
    switch (part) {
        case CarPart::BODY:
            bodyColor = color;
            GetScene().GetLog().Info(std::string(QualityModeName(quality)));
            if (carBody) {
                engine::Material& m = carBody->GetMaterial();
                // Brightness is applied to the material alone. Below high quality a channel of 0.4
                // is shown as 0.6, while bodyColor and the record keep 0.4, so the factor never
                // builds up over repeated paints.
                m.color = color * BodyBrightness(quality);
                m.MarkChanged();
            }
            if (!preview && record) record->colorBody = color;
            break;
        case CarPart::BODY2:
            body2Color = color;
            if (carBody2) {
                engine::Material& m = carBody2->GetMaterial();
                m.color = color;
                m.MarkChanged();
            }
            if (!preview && record) record->colorBody2 = color;
            break;
        case CarPart::GLASS:
            glassColor = color;
            if (carGlass) {
                engine::Material& m = carGlass->GetMaterial();
                m.color = color;
                m.MarkChanged();
            }
            if (!preview && record) record->colorGlass = color;
            break;
        case CarPart::RIMS:
            rimsColor = color;
            // UpdateRimsColor reads rimsColor, so the field has to be set before this call.
            UpdateRimsColor();
            if (!preview && record) record->colorRims = color;
            break;
    }
    // Started after the switch, so the record already holds the new colour when the save routine
    // begins.
    if (!preview && app) app->StartRoutine(app->SaveGameWithDelay());
}

float PlayerCar::BodyBrightness(QualityMode quality) { return quality == QualityMode::HIGH ? 1.0f : 1.5f; }
