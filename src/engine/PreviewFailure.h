#pragma once

#include <QSize>
#include <QString>

#include <exception>

class TWSettings;

// What a live preview that failed while adjusting its picture says in its place: the setting that asks for a
// picture larger than a picture can be (the rotation or the scaling, with the size it asks for), else that memory
// ran out or that something unknown went wrong. The batch run tells its own sentence for the same failure.
namespace PreviewFailure {

// `source`: the size of the picture as imported; `error`: what the adjustment raised.
QString Reason(QSize source, const TWSettings& settings, std::exception_ptr error);

} // namespace PreviewFailure
