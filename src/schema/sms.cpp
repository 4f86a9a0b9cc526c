#include "schema/sms.h"

namespace orv::schema {

const SmsMessage& sms_message = data::declareTable<SmsMessage>();
const SmsOut& sms_out = data::declareTable<SmsOut>();

} // namespace orv::schema
