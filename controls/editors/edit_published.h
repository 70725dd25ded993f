#pragma once

#include "platform/forms/control_published.h"

// The published settings the editors share, by name, as PublishNamed publishes them; a class
// names only those its own ancestors declare.

// Of the editor controls, beyond the platform's common control properties
// (PublishControlProperties): ImeMode ImeName ParentColor ParentFont Style StyleDisabled
// StyleFocused StyleHot (of every container; the style decides and writes the parent colour and
// font) and OnEditing (of editors).
void PublishEditControlProperties(TClassTables& t, std::string_view names,
                                  std::initializer_list<PublishedDefault> defaults = {});

// Of the editors' Properties objects: Alignment AssignedValues AutoSelect BeepOnError ClearKey
// UseLeftAlignmentOnEditing ValidateOnEnter OnButtonClick OnChange OnClosePopup
// OnEditValueChanged OnValidate; of text editors also DisplayFormat EchoMode EditFormat
// HideSelection ImeMode ImeName IncrementalSearch LookupItems LookupItemsSorted MaxLength
// PasswordChar UseDisplayFormatWhenEditing; of drop-down editors also ButtonGlyph OnCloseUp
// OnInitPopup OnPopup.
void PublishEditProperties(TClassTables& t, std::string_view names,
                           std::initializer_list<PublishedDefault> defaults = {});
