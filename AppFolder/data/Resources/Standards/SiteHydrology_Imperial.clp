{
  "note": "Our own typical values for a first layout of storage features and site hydrology; not checked against any published design standard. Each slot holds its value with its unit.",
  "unit-culture": 1,
  "SiteHydology": [
    {
      "slot": 17,
      "value": 0.2,
      "unit": ""
    },
    {
      "slot": 18,
      "value": 30,
      "unit": "min"
    },
    {
      "slot": 19,
      "value": 0.7,
      "unit": ""
    },
    {
      "slot": 20,
      "value": 5,
      "unit": "min"
    }
  ]
}
