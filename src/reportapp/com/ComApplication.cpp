/*
 * Forwards the application's operations to one automation object by way of DispatchObject, whose
 * calls check the thread and throw ReportError on failure. Where an operation yields an object,
 * the result is unwrapped with objectOf and given to the wrapper that drives it, which then works
 * without this one.
 */
#include "reportapp/com/ComApplication.h"

#include "reportapp/com/ComDocuments.h"
#include "reportapp/com/ComVariables.h"

#include <utility>

namespace vantrel::reportapp::com {
namespace {

// These ids go to Invoke with no lookup by name, so each must match the id that the server gives
// the member.
constexpr DISPID kApplicationRef = 3;
constexpr DISPID kAppProperty5 = 5;
constexpr DISPID kApplicationVariables = 7;
constexpr DISPID kApplicationDocuments = 20;
constexpr DISPID kAppMethod25 = 25;
constexpr DISPID kLogOn = 51;

} // namespace

ComApplication::ComApplication(DispatchObject object) : m_object(std::move(object)) {}

void ComApplication::setAppProperty5(bool value) {
    m_object.put(kAppProperty5, Variant::boolean(value));
}

std::shared_ptr<ReportApplication> ComApplication::applicationRef() {
    // This makes a new wrapper around whatever object the server returns; it does not share this
    // instance.
    return std::make_shared<ComApplication>(m_object.objectOf(m_object.call(kApplicationRef)));
}

void ComApplication::logOn(const std::string& user, const std::string& password,
                           const std::string& system, const std::string& authentication, bool flag1,
                           bool flag2) {
    // The order here is that of the server's parameters, since invoke does the reversing. The
    // array must outlive the call, because invoke passes on copies that share its storage.
    Variant arguments[] = {Variant::text(user),     Variant::text(password),
                           Variant::text(system),   Variant::text(authentication),
                           Variant::boolean(flag1), Variant::boolean(flag2)};
    m_object.call(kLogOn, arguments);
}

std::shared_ptr<DocumentCollection> ComApplication::applicationDocuments() {
    return std::make_shared<ComDocuments>(m_object.objectOf(m_object.call(kApplicationDocuments)));
}

std::shared_ptr<VariableCollection> ComApplication::applicationVariables() {
    return std::make_shared<ComVariables>(m_object.objectOf(m_object.call(kApplicationVariables)));
}

void ComApplication::appMethod25() {
    m_object.call(kAppMethod25);
}

bool ComApplication::callableFromAnyThread() const {
    return m_object.callableFromAnyThread();
}

} // namespace vantrel::reportapp::com
