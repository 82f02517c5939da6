// RimsController: the wheels panel, a sliding panel of rims swatches.
#pragma once

#include "ui/UIItem.h"

class Garage;

class RimsController : public UIItem {
    ENGINE_CLASS(RimsController)
public:
    Garage* garage = nullptr;  // the garage that applies the choice

    void StartHiding() override {}
    void OnCreate() override;
};
