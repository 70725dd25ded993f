#pragma once

// Forward declarations of the drawing layer's types, for headers that only pass them along.
struct PixelView;
class GdiObject;
class BitmapObject;
class DrawingTarget;
class DeviceContext;
class DrawScope;
class Region;
class RegionObject;
class PenObject;
class BrushObject;
class PaletteObject;
class RecordingDevice;
struct RecordedCall;
struct Recording;
struct DcState;
struct VirtualScreen;
