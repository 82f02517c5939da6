// InfoPopup: an information window of the garage (what the endless mode and
// the race are) that closes itself when its button is pressed.
#pragma once

#include "platform/component.h"

class InfoPopup : public engine::Component {
    ENGINE_CLASS(InfoPopup)
public:
    void Close();
};
