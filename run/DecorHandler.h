// DecorHandler: the parent of a group of RandomDecor decorations; when the
// segment is first built it shows each of them and lets each decide once
// whether it stays.
#pragma once

#include <vector>

#include "platform/component.h"

class RandomDecor;

class DecorHandler : public engine::Component {
    ENGINE_CLASS(DecorHandler)
public:
    const std::vector<RandomDecor*>& DecorList() const { return decorList; }

    void OnCreate() override;

private:
    std::vector<RandomDecor*> decorList;  // the RandomDecor children, each asked once
    bool init = false;  // the decorations have drawn their chance
};
