{
  "note": "Our own typical values after HEC-22 and AASHTO practice, for a first layout; not checked against any published design standard. Lengths and pipe sizes in metres, slopes as fractions.",
  "unit-culture": 0,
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
    "DefaultEndStructureGlobalFamilyName": "FlaredEndSection",
    "DefaultEndStructureGlobalSizeName": "FES-450",
    "MinPipeCover": 1.3,
    "DefaultInletSumpDepth": 0.6,
    "PipeDrop": 0.03,
    "HorizontalOffset": 0.0,
    "LongitudinalOffset": 0.914,
    "MaxInletSpacing": 100.0,
    "PipeSizeSlopes": [
      {
        "pipe-size": 0.3,
        "min-slope": 0.0022
      },
      {
        "pipe-size": 0.375,
        "min-slope": 0.0016
      },
      {
        "pipe-size": 0.45,
        "min-slope": 0.0012
      },
      {
        "pipe-size": 0.6,
        "min-slope": 0.0008
      },
      {
        "pipe-size": 0.9,
        "min-slope": 0.0005
      }
    ]
  },
  "Drainage": {
    "AutoInsertDrainageNetwork": true
  }
}
