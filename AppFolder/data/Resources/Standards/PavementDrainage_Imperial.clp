{
  "note": "Our own typical values after HEC-22 and AASHTO practice, for a first layout; not checked against any published design standard. Lengths and pipe sizes in feet, slopes as fractions.",
  "unit-culture": 1,
  "PavementDrainage": {
    "DefaultInletStyle": "Metal Junction - Square",
    "DefaultManholeStyle": "Manhole - Round",
    "DefaultPipelineStyle": "Metal Pipe",
    "DefaultNetworkName": "Drainage Network",
    "DefaultPipelineMaterial": "Concrete",
    "DefaultInletGlobalFamilyName": "GrateInlet",
    "DefaultInletGlobalSizeName": "GI-600",
    "DefaultManholeGlobalFamilyName": "RoundManhole",
    "DefaultManholeGlobalSizeName": "MH-1200",
    "DefaultEndStructureGlobalFamilyName": "FlaredEndSection-Imperial",
    "DefaultEndStructureGlobalSizeName": "FES-18in",
    "MinPipeCover": 4.25,
    "DefaultInletSumpDepth": 2.0,
    "PipeDrop": 0.1,
    "HorizontalOffset": 0.0,
    "LongitudinalOffset": 3.0,
    "MaxInletSpacing": 300.0,
    "PipeSizeSlopes": [
      {
        "pipe-size": 1.0,
        "min-slope": 0.0022
      },
      {
        "pipe-size": 1.25,
        "min-slope": 0.0016
      },
      {
        "pipe-size": 1.5,
        "min-slope": 0.0012
      },
      {
        "pipe-size": 2.0,
        "min-slope": 0.0008
      },
      {
        "pipe-size": 3.0,
        "min-slope": 0.0005
      }
    ]
  },
  "Drainage": {
    "AutoInsertDrainageNetwork": true
  }
}
