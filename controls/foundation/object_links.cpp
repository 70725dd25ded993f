#include "controls/foundation/object_links.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The links whose objects are alive. Made with the first link and kept from then on, with the
// room its list took: links come and go at every message a control handles.
class TcxObjectLinkController
{
public:
    void AddLink(TcxObjectLink* link) { FLinks.push_back(link); }
    // Links go mostly in the reverse order they came, as guards do.
    void RemoveLink(TcxObjectLink* link)
    {
        const auto it = std::find(FLinks.rbegin(), FLinks.rend(), link);
        if (it != FLinks.rend())
            FLinks.erase(std::next(it).base());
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

private:
    std::vector<TcxObjectLink*> FLinks;  // links; their holders own them
};

TcxObjectLinkController* gController = nullptr;  // owned; never freed, see above
int gLinkCount = 0;

void AcquireObjectLinkController()
{
    ++gLinkCount;
    if (gController == nullptr)
        gController = new TcxObjectLinkController;
}

void ReleaseObjectLinkController()
{
    --gLinkCount;
}

}  // namespace

TcxObjectLink* AddObjectLink(TObject* object)
{
    if (object == nullptr)
        return nullptr;
    AcquireObjectLinkController();
    auto link = std::make_unique<TcxObjectLink>(object);
    gController->AddLink(link.get());
    return link.release();
}

void RemoveObjectLink(TcxObjectLink* link)
{
    if (link == nullptr)
        return;
    if (link->Ref != nullptr)
        gController->RemoveLink(link);
    delete link;
    ReleaseObjectLinkController();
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

void WatchObjectLink(TcxObjectLink& link)
{
    if (link.Ref == nullptr)
        return;
    AcquireObjectLinkController();
    gController->AddLink(&link);
}

void UnwatchObjectLink(TcxObjectLink& link)
{
    // A link cleared while watched has already left the list; it is still counted.
    if (link.Ref != nullptr)
        gController->RemoveLink(&link);
    ReleaseObjectLinkController();
}
