#pragma once

#include "platform/rtl/exceptions.h"

// The editors' exception classes: misuse of an editor, and a mask the editor cannot take.
class EcxEditError : public Exception { public: using Exception::Exception; };
class EcxMaskEditError : public EcxEditError { public: using EcxEditError::EcxEditError; };
