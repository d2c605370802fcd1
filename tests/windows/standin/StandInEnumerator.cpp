/*
 * Hands out a fixed list of objects through IEnumVARIANT while keeping one reference to each until
 * it is destroyed; Next, Skip, Reset and Clone all work on the position in m_next.
 */
#include "StandInEnumerator.h"

#include "StandInObject.h"

namespace vantrel::standin {

StandInEnumerator::StandInEnumerator(std::vector<IDispatch*> items) : m_items(std::move(items)) {
    ++liveObjects();
}

StandInEnumerator::~StandInEnumerator() {
    --liveObjects();
    for (IDispatch* item : m_items)
        item->Release();
}

HRESULT StandInEnumerator::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IEnumVARIANT)
        return E_NOINTERFACE;
    *object = static_cast<IEnumVARIANT*>(this);
    AddRef();
    return S_OK;
}

ULONG StandInEnumerator::AddRef() {
    return ++m_references;
}

ULONG StandInEnumerator::Release() {
    const ULONG left = --m_references;
    if (left == 0)
        delete this;
    return left;
}

HRESULT StandInEnumerator::Next(ULONG count, VARIANT* items, ULONG* fetched) {
    if (!items)
        return E_POINTER;
    ULONG done = 0;
    for (; done < count && m_next < m_items.size(); ++done, ++m_next) {
        VariantInit(&items[done]);
        items[done].vt = VT_DISPATCH;
        items[done].pdispVal = m_items[m_next];
        // The reference given to the caller is separate from the enumerator's own, so clearing the
        // VARIANT leaves the list intact.
        m_items[m_next]->AddRef();
    }
    if (fetched)
        *fetched = done;
    return done == count ? S_OK : S_FALSE;
}

HRESULT StandInEnumerator::Skip(ULONG count) {
    m_next += count;
    // Landing exactly on the end is still S_OK; from position 1 of three items, Skip(5) stops at 3
    // with S_FALSE.
    if (m_next <= m_items.size())
        return S_OK;
    m_next = m_items.size();
    return S_FALSE;
}

HRESULT StandInEnumerator::Reset() {
    m_next = 0;
    return S_OK;
}

HRESULT StandInEnumerator::Clone(IEnumVARIANT** copy) {
    if (!copy)
        return E_POINTER;
    // The clone's constructor takes over one reference per item and its destructor releases it, so
    // they are added first.
    for (IDispatch* item : m_items)
        item->AddRef();
    auto* clone = new StandInEnumerator(m_items);
    clone->m_next = m_next;
    *copy = clone;
    return S_OK;
}

} // namespace vantrel::standin
