#pragma once

// The bar's start-up: its string table, its classes for form descriptions and its cursors.
// The views register themselves in their own start-up, after this one.
void InitializeNavBarUnit();
// Undoes it in reverse; the view registry goes last, after the views left it.
void FinalizeNavBarUnit();
