#include "controls/foundation/object_links.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace
{

// The links whose objects are alive, most recent last. Made with the first link and kept, with
// its room and the links given back, after the last one goes: a control takes a link for each
// message it handles, hundreds a repaint, and making and freeing the list and the link on the
// heap each time cost more than the check the link serves.
class TcxObjectLinkController
{
public:
    void AddLink(TcxObjectLink* link) { FLinks.push_back(link); }
    // Links mostly go in the reverse order of their coming: looked for from the end.
    void RemoveLink(TcxObjectLink* link)
    {
        const auto found = std::find(FLinks.rbegin(), FLinks.rend(), link);
        if (found != FLinks.rend())
            FLinks.erase(std::next(found).base());
    }
    void ClearLinks(TObject* object)
    {
        std::erase_if(FLinks, [object](TcxObjectLink* link) {
            if (link->Ref != object)
                return false;
            link->Ref = nullptr;
            return true;
        });
    }
    TcxObjectLink* NewLink(TObject* object)
    {
        if (FSpare.empty())
            return new TcxObjectLink(object);
        TcxObjectLink* link = FSpare.back().release();
        FSpare.pop_back();
        link->Ref = object;
        return link;
    }
    void FreeLink(TcxObjectLink* link)
    {
        std::unique_ptr<TcxObjectLink> owned(link);
        if (FSpare.size() < kMaxSpareLinks)
            FSpare.push_back(std::move(owned));
    }

private:
    // Links are nested as deep as messages are: a few dozen cover any depth seen. Under the
    // address sanitizer none is kept, so that a link used after its removal is still reported.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr std::size_t kMaxSpareLinks = 0;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr std::size_t kMaxSpareLinks = 0;
#else
    static constexpr std::size_t kMaxSpareLinks = 64;
#endif
#else
    static constexpr std::size_t kMaxSpareLinks = 64;
#endif
    std::vector<TcxObjectLink*> FLinks;  // links; their holders own them
    std::vector<std::unique_ptr<TcxObjectLink>> FSpare;  // given back, for the next ones
};

// Made with the first link and never freed: links may still come and go while the program ends.
TcxObjectLinkController* gController = nullptr;
int gLinkCount = 0;

}  // namespace

TcxObjectLink* AddObjectLink(TObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (gController == nullptr)
        gController = new TcxObjectLinkController;
    TcxObjectLink* link = gController->NewLink(object);
    gController->AddLink(link);
    ++gLinkCount;
    return link;
}

void RemoveObjectLink(TcxObjectLink* link)
{
    if (link == nullptr)
        return;
    if (link->Ref != nullptr)
        gController->RemoveLink(link);
    --gLinkCount;
    gController->FreeLink(link);
}

void ClearObjectLinks(TObject* object)
{
    if (gController != nullptr)
        gController->ClearLinks(object);
}

int ObjectLinkCount()
{
    return gLinkCount;
}
