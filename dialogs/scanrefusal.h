#pragma once

// True, after telling the user so in a box ("Scanning" / "Please wait..."), while a scan is
// queued, running or loading: the worker reads the group list then, so nothing may change it.
bool refuseWhileScanning();
