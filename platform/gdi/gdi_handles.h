#pragma once

#include "platform/rtl/handle_table.h"
#include "platform/rtl/windows_types.h"

#include <cstdint>

// Ids for HGDIOBJ and HDC handles come from one sequence and are never reused, so a handle of one
// kind never finds an object of the other and a stale handle finds nothing. They start high and
// step by 4, so that small integers and stray pointers never pass for one.
using GdiHandleIds = HandleIds<0x10000, 4>;
GdiHandleIds& TheGdiHandleIds();

// Frees every object of the table (stock objects too); used by FinalizeGdi.
void ClearGdiObjectTable();
void ClearDeviceContextTable();

// DCs and objects alive in the tables, stock objects included. A handle that is never freed stays
// reachable from its table, so the leak checker cannot see it: a count that grows across repeated
// paints is how such a leak shows.
std::size_t LiveDeviceContextCount();
std::size_t LiveGdiHandleCount();

// Keeps an object alive for a recording. DeleteObject on a held object answers success and the
// object goes when the last hold is released.
void HoldGdiObject(HGDIOBJ object);
void ReleaseGdiObject(HGDIOBJ object);
