#pragma once

#include <VuroZiv/Base/Array.h>
#include <VuroZiv/Pxml/Attribute.h>
#include <VuroZiv/Pxml/Element.h>

namespace VuroZiv::Pxml {

class DocumentImpl;

// A tree document read from text or from the binary form ("PXML"), or built in memory and written in the
// binary form. A reference-counted handle; a document is used from one thread.
class Document {
public:
    // Reads the file through the file service when it runs (which may serve it from an archive), straight
    // from disk otherwise (tools, tests). Poll isReady() until it is true.
    static Document create(const char* fileName);
    // Parses the bytes at once (binary if they begin with "PXML", text otherwise); the bytes are copied.
    static Document create(const char* data, int size);
    // An empty document to be built with the setters.
    static Document create();

    Document() = default;
    Document(const Document& other);
    Document& operator=(const Document& other);
    ~Document();

    // Parses the pending file once it has been read. A file that could not be read gives an empty document.
    bool isReady() const;
    bool isError() const;
    // Once isReady() is true: the file could not be read, so the document is empty for that reason.
    bool readFailed() const;
    // The binary form ended before its tree did (a count, offset or string ran past the data): the document
    // holds what could be read. Text has no such check.
    bool isDamaged() const;

    Element getRoot() const;
    int getChildNumber() const;
    Element getChild(int i) const;

    // Writes the binary form into out, which must be empty. The same tree always gives the same bytes.
    void convertToBinary(Array<char>* out) const;

    bool isEmpty() const { return mImpl == nullptr; }

private:
    explicit Document(DocumentImpl* adopted) : mImpl(adopted) {}
    DocumentImpl& impl() const;

    DocumentImpl* mImpl = nullptr;
};

} // namespace VuroZiv::Pxml
