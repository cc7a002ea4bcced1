#pragma once

// Whether the application runs with a themed visual style, which animates a busy progress bar
// itself. Always true on Linux; tests switch it off to see the bar crawl instead.
extern bool g_visualStyleThemed;
