#pragma once

#include "platform/user/rich_edit_document.h"

#include <string>

// Writes paragraphs as RTF that the reader beside it and other RTF readers load back with the
// same text and formatting: a font table of the faces used (Cyrillic charset), a colour table of
// the colours used, \ansicpg1251 with every byte above 0x7F written as \uN and its \'xx fallback,
// paragraph alignment, indents and bullets, and the character format of every run. Every
// paragraph but the last ends with \par, so the document reads back with as many paragraphs.
std::string WriteRtf(const RichFragment& paragraphs);
