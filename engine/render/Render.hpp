// Everything the renderer offers, in one include.
#pragma once

#include "engine/render/Bounds.hpp"
#include "engine/render/Components.hpp"
#include "engine/render/Draw2D.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/RenderSystem.hpp"
