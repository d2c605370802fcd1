#pragma once

#include "StandInData.h"
#include "StandInObject.h"

namespace vantrel::standin {

// The application object: AppProperty5, ApplicationRef, LogOn, ApplicationDocuments,
// ApplicationVariables and AppMethod25 by their dispatch ids.
class StandInApplication : public StandInObject<IDispatch> {
public:
    explicit StandInApplication(std::shared_ptr<ApplicationData> data);

protected:
    const IID& interfaceId() const override;
    const std::vector<Member>& members() const override;
    HRESULT dispatch(DISPID id, Invocation& call, VARIANT* result, EXCEPINFO* exception) override;

private:
    std::shared_ptr<ApplicationData> m_data;
};

} // namespace vantrel::standin
