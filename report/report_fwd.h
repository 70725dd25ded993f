/*
 * Names the engine's classes without defining them, so headers can hold pointers and references
 * without including one another; using a member still needs the full definition.
 */
#pragma once

// Forward declarations of the report engine's classes.
class TfrObject;
class TfrView;
class TfrStretcheable;
class TfrMemoView;
class TfrPictureView;
class TfrLineView;
class TfrBandView;
class TfrSubReportView;
class TfrCheckBoxView;
class TfrBand;
class TfrPage;
class TfrPages;
class TfrEMFPages;
class TfrReport;
class TfrDataset;
class TfrUserDataset;
class TfrDBDataSet;
class TfrDataDictionary;
class TfrVariables;
class TfrParser;
class TfrInterpretator;
class TfrFunctionLibrary;
class ReportReader;
class ReportWriter;
class ReportTable;
