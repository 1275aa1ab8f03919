// The UI toolkit in one include: canvases and rectangles, images and texts,
// widgets, layout groups, the animator, the event system and the UI subsystem.
#pragma once

#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/Layout.hpp"
#include "engine/ui/UIEvent.hpp"
#include "engine/ui/UISystem.hpp"
#include "engine/ui/Widgets.hpp"
