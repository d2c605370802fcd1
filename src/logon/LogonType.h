#pragma once

namespace vantrel::logon {

// How a job logs on: to a CMS system (Universe) or not at all (FreehandSQL, standalone).
enum class LogonType { Universe, FreehandSQL };

} // namespace vantrel::logon
