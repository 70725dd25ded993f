#pragma once

// Icons and cursors, DrawIconEx among them, are the window manager's: platform/user/cursors.h.
// The drawing layer keeps no icon table of its own.
