/*
 * Defines the tree of exception types, in which the base class holds the message and the derived
 * classes add only a type to catch by. A handler for a class also takes everything derived from
 * it: EReadError is caught as EFilerError, EStreamError, Exception or std::exception. Handlers for
 * narrower types must therefore come before those for wider ones.
 */
#pragma once

#include "platform/rtl/ansi_string.h"

#include <exception>
#include <string_view>

// Every failure the system reports is an Exception carrying a CP1251 message. Each class below is
// one kind of failure that callers raise, catch or show; the texts are in rtl_strings.h.
class Exception : public std::exception
{
public:
    explicit Exception(std::string_view message) : FMessage(message) {}
    const AnsiString& Message() const { return FMessage; }
    void SetMessage(std::string_view message) { FMessage = message; }
    // The pointer leads into FMessage, so it is good only while the exception lives and SetMessage
    // has not replaced the text.
    const char* what() const noexcept override { return FMessage.c_str(); }

private:
    AnsiString FMessage;
};

// Derives from Exception like the others, so a general handler for Exception takes it too unless
// EAbort is caught first.
class EAbort : public Exception
{
public:
    // Exception has no default constructor to inherit, so this one supplies the fixed text. The
    // inherited constructor still allows another message.
    EAbort() : Exception("Operation aborted") {}
    using Exception::Exception;
};

class EConvertError : public Exception { public: using Exception::Exception; };
class EListError : public Exception { public: using Exception::Exception; };
class EStringListError : public Exception { public: using Exception::Exception; };
class EStreamError : public Exception { public: using Exception::Exception; };
class EFilerError : public EStreamError { public: using EStreamError::EStreamError; };
class EReadError : public EFilerError { public: using EFilerError::EFilerError; };
class EWriteError : public EFilerError { public: using EFilerError::EFilerError; };
// A sibling of EFilerError, not a child: a handler for EFilerError misses failures to open or
// create a file, while one for EStreamError takes both.
class EFileStreamError : public EStreamError { public: using EStreamError::EStreamError; };
class EFOpenError : public EFileStreamError { public: using EFileStreamError::EFileStreamError; };
class EFCreateError : public EFileStreamError { public: using EFileStreamError::EFileStreamError; };
class EInOutError : public Exception { public: using Exception::Exception; };
class EInvalidOperation : public Exception { public: using Exception::Exception; };
class EInvalidCast : public Exception { public: using Exception::Exception; };
class EVariantError : public Exception { public: using Exception::Exception; };
class EAssertionFailed : public Exception { public: using Exception::Exception; };
class EOutOfMemory : public Exception { public: using Exception::Exception; };
class EInvalidPointer : public Exception { public: using Exception::Exception; };
class EOutOfResources : public Exception { public: using Exception::Exception; };
class EAbstractError : public Exception { public: using Exception::Exception; };
// Integer and floating-point faults are separate branches. EDivByZero and EIntOverflow are caught
// here, EZeroDivide and EOverflow under EMathError, and only Exception covers both.
class EIntError : public Exception { public: using Exception::Exception; };
class EDivByZero : public EIntError { public: using EIntError::EIntError; };
class ERangeError : public EIntError { public: using EIntError::EIntError; };
class EIntOverflow : public EIntError { public: using EIntError::EIntError; };
class EMathError : public Exception { public: using Exception::Exception; };
class EInvalidOp : public EMathError { public: using EMathError::EMathError; };
class EZeroDivide : public EMathError { public: using EMathError::EMathError; };
class EOverflow : public EMathError { public: using EMathError::EMathError; };
class EUnderflow : public EMathError { public: using EMathError::EMathError; };

// The silent exception: the message loop swallows it.
[[noreturn]] void Abort();
