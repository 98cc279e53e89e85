#pragma once

// Registers the reporting layer: the list forms' outputs (ListFormOutput)
// and the windows of text reports by class name. Start-up calls it once,
// after the forms layer; later calls do nothing.
void RegisterReportingLayer();
