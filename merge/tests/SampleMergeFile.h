// SampleMergeFile.h - the merge benchmark's data, shared with the test that holds its
// result: the sample device database of 20,000 devices and a merge file of 10,000 of them
// changed, their icons spread over new pictures.
#pragma once

#include <QString>

namespace mergetest {

// Writes sample.kdt and bench.kdm into folder.
void writeSampleMergeFiles(const QString &folder, int pictures);

} // namespace mergetest
