#pragma once

// Registers the standard controls (labels, edits, memos, buttons, check and radio buttons, group
// boxes, list and combo boxes, scroll bars, bevels, paint boxes, progress bars) so that form
// descriptions can create them; FinalizeStandardControls takes them back.
void InitializeStandardControls();
void FinalizeStandardControls();
