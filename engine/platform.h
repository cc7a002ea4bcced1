#pragma once

// The engine's whole platform layer in one include.

#include "engine/platform_debug.h"
#include "engine/platform_dir.h"
#include "engine/platform_file.h"
#include "engine/platform_matchspec.h"
#include "engine/platform_sync.h"
#include "engine/platform_time.h"
