#pragma once

#include "batch/JobSpec.h"

#include <functional>
#include <string>
#include <vector>

namespace vantrel::support {

// One job as each front end is given it. Every form must give the same job value, and the
// job file written from it must be the same whichever form it came from. A new form of a
// front end is one more field here, filled in each row.
struct JobTableRow {
    std::string name;
    std::string jobFile;                         // the text of a job file
    std::vector<std::string> arguments;          // vantrel-batch's options, without --job
    std::function<void(batch::JobSpec&)> expect; // the job's changes from the default one
};

// The report files that the rows name; a form that lists the source folder (the window)
// wants them in it.
const std::vector<std::string>& jobTableReports();

// The rows, with `folder` as the source and target folder of the jobs that name one.
std::vector<JobTableRow> jobTable(const std::string& folder);

} // namespace vantrel::support
