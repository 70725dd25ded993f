#pragma once

class TcxBitmap;

// Scales source to dest's size. Without force a quick box-filtered stretch; with force two
// Lanczos-3 passes (rows, then columns) with integer weights.
void ResampleBitmap(TcxBitmap* source, TcxBitmap* dest, bool force);
