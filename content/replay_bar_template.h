// The replay viewer's bar of controls (see ui/ReplayBar.h), built by code.
#pragma once

#include "platform/template.h"

engine::Template ReplayBarTemplate();
