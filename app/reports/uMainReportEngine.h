#pragma once
// The main program's form of a report control: statistics cells with formulas in place of the
// bare sums, and the watermark of the program folder's settings (read now, once for the control).
// Every report control the main program makes goes through here.
class TReportControl;
class TWatermark;

// Returns the control's watermark, which the control owns.
TWatermark* InstallMainReportEngine(TReportControl& control);
// The watermark of a control made the main program's; null for any other.
TWatermark* WatermarkOf(const TReportControl& control);
