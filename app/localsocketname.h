#pragma once

#include <QString>

// Full path of the instance's local socket "tarnelo" in the user's runtime folder, which only
// the user can enter; empty when there is no usable runtime folder.
QString localServerName();
