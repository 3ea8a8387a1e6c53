#pragma once
// The errors of the BSON and JSON codec. Reading sorts bad input into two classes, which the save file's
// log lines keep apart: input that ends before its document does (an input/output error, as a stream that
// runs dry) and everything else that is not a readable document of the asked class (a format error).

#include <string>

#include "runtime/core/Exception.h"

namespace forge {

// The input ends before the document that its length announces.
class EndOfStreamException : public IOException {
public:
    using IOException::IOException;
    const char* TypeName() const override { return "System.IO.EndOfStreamException"; }
};

// Bytes or text that are not a well-formed document, or a document that does not fit the class it is read
// into: bad lengths or terminators, unknown element types, nesting deeper than 100 levels, an unknown or
// ambiguous "_t", an abstract class without "_t", an element whose type does not fit its member.
class BsonFormatException : public FormatException {
public:
    using FormatException::FormatException;
    const char* TypeName() const override { return "Forge.BsonFormatException"; }
};

// A value that cannot be written: nesting deeper than 100 levels (an object graph that leads back to
// itself), a class without a class map, text that is not UTF-8, a document larger than BSON allows.
class BsonSerializationException : public Exception {
public:
    using Exception::Exception;
    const char* TypeName() const override { return "Forge.BsonSerializationException"; }
};

}  // namespace forge
