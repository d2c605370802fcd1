#pragma once

#include <windows.h>

#include <ole2.h>

#include <cstddef>

namespace vantrel::reportapp::com {

struct DocumentInterface;

// The document's dual interface as its function table lays it out: the seven IUnknown and
// IDispatch entries, then the document's own members by position; only the ones called are
// typed, the others keep their places.
struct DocumentVtbl {
    HRESULT(STDMETHODCALLTYPE* QueryInterface)(DocumentInterface* self, REFIID iid, void** object);
    ULONG(STDMETHODCALLTYPE* AddRef)(DocumentInterface* self);
    ULONG(STDMETHODCALLTYPE* Release)(DocumentInterface* self);
    HRESULT(STDMETHODCALLTYPE* GetTypeInfoCount)(DocumentInterface* self, UINT* count);
    HRESULT(STDMETHODCALLTYPE* GetTypeInfo)
    (DocumentInterface* self, UINT index, LCID locale, ITypeInfo** info);
    HRESULT(STDMETHODCALLTYPE* GetIDsOfNames)
    (DocumentInterface* self, REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids);
    HRESULT(STDMETHODCALLTYPE* Invoke)
    (DocumentInterface* self, DISPID id, REFIID iid, LCID locale, WORD flags,
     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception, UINT* argumentError);
    void* slots7to8[2];
    HRESULT(STDMETHODCALLTYPE* DocumentName)(DocumentInterface* self, BSTR* name);
    void* slots10to41[32];
    HRESULT(STDMETHODCALLTYPE* CloseDocument)(DocumentInterface* self, VARIANT saveChanges);
    void* slots43to44[2];
    HRESULT(STDMETHODCALLTYPE* RefreshDocument)(DocumentInterface* self);
    void* slots46to59[14];
    HRESULT(STDMETHODCALLTYPE* ExportPdf)(DocumentInterface* self, BSTR path);
};

static_assert(offsetof(DocumentVtbl, Invoke) == 6 * sizeof(void*));
static_assert(offsetof(DocumentVtbl, DocumentName) == 9 * sizeof(void*));
static_assert(offsetof(DocumentVtbl, CloseDocument) == 42 * sizeof(void*));
static_assert(offsetof(DocumentVtbl, RefreshDocument) == 45 * sizeof(void*));
static_assert(offsetof(DocumentVtbl, ExportPdf) == 60 * sizeof(void*));

// A document reached through its dual interface's function table.
struct DocumentInterface {
    const DocumentVtbl* vtbl;

    ULONG AddRef() { return vtbl->AddRef(this); }
    ULONG Release() { return vtbl->Release(this); }
};

// {8B588710-35D6-11D2-A8F3-00A0C9A528DB}
inline constexpr IID kDocumentInterfaceId = {
    0x8B588710, 0x35D6, 0x11D2, {0xA8, 0xF3, 0x00, 0xA0, 0xC9, 0xA5, 0x28, 0xDB}};

} // namespace vantrel::reportapp::com
