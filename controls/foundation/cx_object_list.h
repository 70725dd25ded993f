#pragma once

#include "platform/rtl/list.h"

// A list that frees its objects when it is cleared or destroyed.
class TcxObjectList : public TObjectList
{
public:
    TcxObjectList() : TObjectList(/*ownsObjects=*/true) {}
    TObject* GetItem(Integer index) const { return Items(index); }
};
