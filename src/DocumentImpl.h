#pragma once

#include "Pxml/AttributeImpl.h"
#include "Pxml/BlockArena.h"
#include "Pxml/ElementImpl.h"
#include "Pxml/PendingRead.h"

#include <cstddef>
#include <memory>

namespace VuroZiv::Pxml {

// The body shared by every handle on one document: its arenas, its root and the read it waits for.
// The reference count is a plain int: a document and its handles belong to one thread.
class DocumentImpl {
public:
    DocumentImpl();
    DocumentImpl(const DocumentImpl&) = delete;
    DocumentImpl& operator=(const DocumentImpl&) = delete;

    void refer() { ++mReferenceCount; }
    // Deletes the document when the last reference goes.
    void release();

    bool isReady();
    bool isError();
    bool readFailed() const { return mReadFailed; }
    bool isDamaged() const { return mDamaged; }
    void setPendingRead(std::unique_ptr<PendingRead> read) { mPendingRead = std::move(read); }
    // Parses data as binary when it begins with "PXML", as text otherwise.
    void parse(const char* data, std::size_t size);

    ElementImpl* root() const { return mRoot; }

    // Records owned by this document, blank.
    ElementImpl* allocateElements(std::size_t n);
    AttributeImpl* allocateAttributes(std::size_t n);
    // The arenas themselves, for a reader that writes records as it finds them.
    BlockArena<ElementImpl>& elementArena() { return mElements; }
    BlockArena<AttributeImpl>& attributeArena() { return mAttributes; }
    // Room for n bytes in the string arena.
    char* allocateBytes(std::size_t n) { return mStrings.allocate(n); }
    // A NUL-terminated copy of the n bytes at text.
    const char* copyString(const char* text, std::size_t n);

private:
    ~DocumentImpl() = default;

    int mReferenceCount = 1;
    BlockArena<char> mStrings{1024};
    BlockArena<ElementImpl> mElements{16};
    BlockArena<AttributeImpl> mAttributes{16};
    ElementImpl* mRoot = nullptr;
    std::unique_ptr<PendingRead> mPendingRead;
    bool mParsed = false;
    bool mDamaged = false;
    // The read failed: kept past the parse, which lets the read go.
    bool mReadFailed = false;
};

} // namespace VuroZiv::Pxml
