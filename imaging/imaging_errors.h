#pragma once

#include "platform/rtl/exceptions.h"

// The picture errors of the graphics layer. The drawing library will own these two classes once its
// graphic base class lands; until then the codecs raise them from here so callers catch the same names.
class EInvalidGraphic : public Exception { public: using Exception::Exception; };
class EInvalidGraphicOperation : public Exception { public: using Exception::Exception; };
