#pragma once

#include "platform/rtl/variant.h"

// How the editors compare and classify their edit values.

// A three-way order of two variants: arrays after scalars, arrays by their high bound and then
// element by element; Empty before everything else; otherwise the runtime's variant order.
// A conversion failure during the comparison answers -1 instead of raising.
int CompareVariants(const Variant& a, const Variant& b);
bool VariantsCompareEqual(const Variant& a, const Variant& b);
// Equality as the editors see it: a Boolean against a non-Null value is compared as text, so that
// True equals "True"; everything else by CompareVariants. A failed conversion means "not equal".
bool VarEquals(const Variant& a, const Variant& b);
// Same variant type and VarEquals.
bool VarEqualsSameType(const Variant& a, const Variant& b);

// The variant a by-reference variant leads to (the variant itself otherwise).
const Variant& FollowVariantReference(const Variant& value);

bool IsVarTypeNumeric(TVarType type);  // Smallint, Integer, Boolean, Byte, Single, Double, Currency
bool IsVarTypeString(TVarType type);   // varString or varOleStr
// These follow references.
bool VarIsDate(const Variant& value);
bool IsVarNumeric(const Variant& value);
bool VarIsString(const Variant& value);
bool VarIsNullOrEmptyString(const Variant& value);
