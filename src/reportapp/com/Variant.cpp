/*
 * Builds, moves and reads VARIANT values for automation calls. The factories set the type tag
 * together with the matching union member, and the readers convert into a second Variant or take a
 * new reference, so reading leaves the held value as it was. Failed conversions and missing
 * objects surface as ReportError.
 */
#include "reportapp/com/Variant.h"

#include "reportapp/ReportError.h"
#include "reportapp/com/SystemMessage.h"

#include <utility>

namespace vantrel::reportapp::com {
namespace {

Variant convertedTo(const VARIANT& value, VARTYPE type) {
    Variant converted;
    const HRESULT hr = VariantChangeType(converted.put(), const_cast<VARIANT*>(&value), 0, type);
    if (FAILED(hr))
        throw ReportError(hr, systemMessage(hr));
    return converted;
}

} // namespace

Variant::Variant(Variant&& other) noexcept : m_value(other.m_value) {
    // Without this reset both destructors would clear the same string or object.
    VariantInit(&other.m_value);
}

Variant& Variant::operator=(Variant&& other) noexcept {
    // The old value moves into the source and is cleared with it, not here.
    std::swap(m_value, other.m_value);
    return *this;
}

Variant Variant::text(std::string_view utf8) {
    Bstr text(utf8);
    Variant result;
    result.m_value.vt = VT_BSTR;
    result.m_value.bstrVal = text.release();
    return result;
}

Variant Variant::boolean(bool value) {
    Variant result;
    result.m_value.vt = VT_BOOL;
    result.m_value.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return result;
}

Variant Variant::textByReference(Bstr& text) {
    Variant result;
    result.m_value.vt = VT_BYREF | VT_BSTR;
    // Clearing a by-reference VARIANT frees nothing, so the Bstr must outlive this argument.
    result.m_value.pbstrVal = text.slot();
    return result;
}

Variant Variant::missing() {
    Variant result;
    result.m_value.vt = VT_ERROR;
    result.m_value.scode = DISP_E_PARAMNOTFOUND;
    return result;
}

VARIANT* Variant::put() {
    VariantClear(&m_value);
    return &m_value;
}

std::string Variant::toText() const {
    const Variant converted = convertedTo(m_value, VT_BSTR);
    return bstrToUtf8(converted.get().bstrVal);
}

bool Variant::toBool() const {
    return convertedTo(m_value, VT_BOOL).get().boolVal != VARIANT_FALSE;
}

ComPtr<IUnknown> Variant::toUnknown() const {
    // Follows one level of reference, for a result that points at another VARIANT.
    const VARIANT& value =
        (m_value.vt == (VT_BYREF | VT_VARIANT) && m_value.pvarVal) ? *m_value.pvarVal : m_value;
    IUnknown* object = nullptr;
    if (value.vt == VT_DISPATCH)
        object = value.pdispVal;
    else if (value.vt == VT_UNKNOWN)
        object = value.punkVal;
    if (!object)
        throw ReportError(static_cast<std::int32_t>(E_POINTER),
                          "The report application returned no object where one was expected");
    // The returned pointer needs a reference of its own, since this Variant releases its own when
    // cleared.
    object->AddRef();
    return ComPtr<IUnknown>::attach(object);
}

ComPtr<IDispatch> Variant::toDispatch() const {
    const ComPtr<IUnknown> object = toUnknown();
    ComPtr<IDispatch> dispatch;
    const HRESULT hr = object->QueryInterface(IID_IDispatch, dispatch.putVoid());
    if (FAILED(hr))
        throw ReportError(hr, systemMessage(hr));
    return dispatch;
}

} // namespace vantrel::reportapp::com
