#pragma once

#include "platform/rtl/ansi_string.h"
#include "platform/rtl/object.h"

#include <functional>

class TFiler;
class TReader;
class TWriter;
class TStream;
class TComponent;

using TReaderProc = std::function<void(TReader& reader)>;
using TWriterProc = std::function<void(TWriter& writer)>;
using TStreamProc = std::function<void(TStream& stream)>;

// An object that can copy itself from another (Assign) and be stored in a form description.
class TPersistent : public TObject
{
    DECLARE_CLASS(TPersistent, TObject)

public:
    TPersistent() = default;

    // Copies source into this object. The source is asked first (AssignTo); an unsupported pair
    // raises EConvertError "Cannot assign a <source class> to a <this class>" ("nil" for none).
    virtual void Assign(TPersistent* source);
    // The object's path for messages and the designer: the owner's path, ".", and the class
    // name (components answer their name).
    virtual AnsiString GetNamePath();
    // Called by a form description reader or writer: a class declares the stored values that are
    // not published properties with filer.DefineProperty / DefineBinaryProperty.
    virtual void DefineProperties(TFiler& filer);
    virtual TPersistent* GetOwner();

protected:
    virtual void AssignTo(TPersistent* dest);
    [[noreturn]] void AssignError(TPersistent* source);
};

// The reader or writer of a form description, as DefineProperties sees it. The reader calls the
// read procedure of a defined property it meets; the writer calls the write procedure when
// hasData is true.
class TFiler : public TObject
{
public:
    virtual void DefineProperty(const AnsiString& name, TReaderProc readData, TWriterProc writeData,
                                bool hasData) = 0;
    // Binary data: the read procedure gets a stream over the stored bytes; the write procedure
    // writes the bytes to store into the stream it gets.
    virtual void DefineBinaryProperty(const AnsiString& name, TStreamProc readData, TStreamProc writeData,
                                      bool hasData) = 0;

    TComponent* Root() const { return FRoot; }
    TComponent* LookupRoot() const { return FLookupRoot; }
    // The ancestor being compared with while writing (nullptr: write everything not default).
    TPersistent* Ancestor() const { return FAncestor; }

protected:
    TComponent* FRoot = nullptr;
    TComponent* FLookupRoot = nullptr;
    TPersistent* FAncestor = nullptr;
};
