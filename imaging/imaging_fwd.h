#pragma once

// Forward declarations of the picture engines, for headers that only pass them along.
struct DibImage;
struct GifExtension;
struct GifColorTable;
struct GifItem;
struct GifFrame;
struct GifImage;
struct GifLimits;
class GifComposer;
class PngDocument;
class TChunk;
class TChunkIHDR;
class TChunkIDAT;
class TChunkPLTE;
class TChunkgAMA;
class TChunktRNS;
class TChunktIME;
class TChunktEXt;
class TChunkzTXt;
struct BgraSurface;
struct IconEntry;
struct IconDirectory;
struct AniHeader;
struct AniStep;
struct AnimatedCursor;
enum class ReductionMethod : unsigned char;
