#include "controls/foundation/object_links.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// The links whose objects are alive. It exists exactly while links exist.
class TcxObjectLinkController
{
public:
    void AddLink(TcxObjectLink* link) { FLinks.push_back(link); }
    void RemoveLink(TcxObjectLink* link) { std::erase(FLinks, link); }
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

TcxObjectLinkController* gController = nullptr;  // owned; see AcquireObjectLinkController
int gLinkCount = 0;

void AcquireObjectLinkController()
{
    if (gLinkCount++ == 0)
        gController = new TcxObjectLinkController;
}

void ReleaseObjectLinkController()
{
    if (--gLinkCount == 0) {
        delete gController;
        gController = nullptr;
    }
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
