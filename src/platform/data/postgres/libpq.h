// The PostgreSQL client library, loaded at the first connection to a server (see platform/base/library.h).
#pragma once

#include "platform/base/library.h"

#include <libpq-fe.h>

namespace orv::data {
// The library's file, as the build found it.
extern const char libpqFile[];
} // namespace orv::data

// One line for each libpq function the engine calls; a newly used function needs its own line. The
// list stands outside orv::data, so the file is named with its data:: prefix. Several entries
// belong together: PQclear frees the results that the exec calls and PQgetResult hand out,
// PQconninfoFree frees what PQconninfoParse returns, and PQfinish ends what PQconnectdbParams
// opened, even when that connection failed. The pipeline group works as a set too: after
// PQenterPipelineMode the PQsend functions queue work, PQpipelineSync marks its end, and
// PQexitPipelineMode succeeds only once the queued results have been read.
ORV_LIBRARY_FUNCTION(data::libpqFile, PQclear)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQcmdStatus)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQcmdTuples)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQconnectdbParams)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQconninfoFree)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQconninfoParse)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQconsumeInput)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQdb)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQdescribePrepared)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQenterPipelineMode)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQerrorMessage)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQexec)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQexecParams)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQexecPrepared)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQexitPipelineMode)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQfinish)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQfname)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQfreemem)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQgetResult)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQgetisnull)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQgetlength)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQgetvalue)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQhost)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQnfields)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQntuples)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQpipelineStatus)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQpipelineSync)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQport)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQprepare)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQresultErrorField)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQresultStatus)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQsendQueryParams)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQsendPrepare)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQsendQueryPrepared)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQsetClientEncoding)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQsetNoticeProcessor)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQstatus)
ORV_LIBRARY_FUNCTION(data::libpqFile, PQtransactionStatus)
